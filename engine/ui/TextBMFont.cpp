/*
 * Turns a font file name into the font name, size and colour of the underlying Text. A TrueType
 * file sets just the face; a JSON descriptor also sets the size and, if it has one, the colour.
 * Either way the face is set first and its name read back to see whether it took, and the rest
 * follows only then, so a failed load leaves size, colour and the remembered file alone.
 */
#include "ui/TextBMFont.h"

#include "core/Log.h"
#include "io/FileUtils.h"
#include "io/Json.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace stage::ui {

namespace {

bool namesTrueTypeFile(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ttf" || extension == ".otf";
}

// The face beside the descriptor, else the name as an asset path.
std::string facePath(const std::string& descriptorPath, const std::string& face)
{
    const FileUtils& files = FileUtils::getInstance();
    // An absolute face replaces the directory in this join, as the path operator does.
    const std::filesystem::path beside =
        std::filesystem::path(files.fullPathForFilename(descriptorPath)).parent_path() / face;
    return files.isFileExist(beside.string()) ? beside.string() : face;
}

}  // namespace

TextBMFont* TextBMFont::create() { return makeAutoreleased<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile)
{
    TextBMFont* widget = create();
    if (!widget)
        return nullptr;
    widget->setFntFile(fntFile);
    widget->setString(text);
    return widget;
}

bool TextBMFont::init()
{
    if (!Text::init())
        return false;
    setFontSize(kDefaultFontSize);
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile)
{
    if (namesTrueTypeFile(fntFile)) {
        setFontName(fntFile);
        if (getFontName() == fntFile)
            _fntFile = fntFile;
        return;
    }
    const Value descriptor = JsonReader::fromFile(fntFile);
    const ValueMap& fields = descriptor.asValueMap();
    auto face = fields.find("face");
    if (face == fields.end() || face->second.asString().empty()) {
        STAGE_LOG_WARN("bitmap font: no face in %s", fntFile.c_str());
        return;
    }
    const std::string facePathFound = facePath(fntFile, face->second.asString());
    setFontName(facePathFound);
    if (getFontName() != facePathFound)
        return;  // the face did not load
    auto size = fields.find("size");
    // A missing size means the default, not the size of the font used before; a missing colour, in
    // contrast, leaves the present one.
    setFontSize(size != fields.end() ? size->second.asFloat() : kDefaultFontSize);
    if (auto color = fields.find("color"); color != fields.end()) {
        const ValueVector& channels = color->second.asValueVector();
        if (channels.size() == 3 || channels.size() == 4) {
            // Clamping comes before the narrowing cast, so 300 becomes 255 instead of wrapping to
            // 44.
            auto channel = [&](size_t i) { return static_cast<uint8_t>(std::clamp(channels[i].asInt(), 0, 255)); };
            setTextColor({channel(0), channel(1), channel(2), channels.size() == 4 ? channel(3) : uint8_t{255}});
        }
    }
    _fntFile = fntFile;
}

}  // namespace stage::ui
