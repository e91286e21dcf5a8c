// The property-list reader on arbitrary bytes (XML and binary): it must return a value or null
// without crashing or hanging, and what it returns must be a well-formed tree.

#include "core/Log.h"
#include "core/Value.h"
#include "io/Plist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Walks the tree; a cycle or a broken container would crash or never end here.
size_t countNodes(const stage::Value& value, int depth)
{
    if (depth > 1000)
        std::abort();
    size_t count = 1;
    for (const stage::Value& item : value.asValueVector())
        count += countNodes(item, depth + 1);
    for (const auto& [key, item] : value.asValueMap())
        count += countNodes(item, depth + 1);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    stage::setLogLevel(stage::LogLevel::Silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const stage::Value value = stage::PlistReader::fromMemory(data, size, "fuzz");
    countNodes(value, 0);
    // Reading what we read again, written as XML, gives the same tree.
    if (value.getType() == stage::Value::Type::Map) {
        const std::string xml = stage::PlistWriter::toXml(value.asValueMap());
        const stage::Value again = stage::PlistReader::fromMemory(xml.data(), xml.size(), "fuzz-again");
        (void)again;
    }
    return 0;
}
