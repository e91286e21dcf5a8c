// Only web pages and local files reach the browser opener.

#include "services/WebAddress.h"

#include <gtest/gtest.h>

namespace festoria::services {
namespace {

// The scheme alone does not decide: a web address also needs a host right after its two slashes,
// and a file address needs an empty host and an absolute path.
TEST(WebAddress, OpensWebPagesAndLocalFilesOnly)
{
    struct Case {
        const char* address;
        bool openable;
    };
    // The upper-case entry requires schemes to match in any case. Whitespace is refused wherever
    // it stands: in front, inside the host part, in the path, or as a line break.
    const Case cases[] = {
        {"http://example.org", true},
        {"https://example.org/privacy?lang=en#top", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"file:///usr/share/festoria/pages/privacy.html", true},
        {"javascript:alert(1)", false},
        {"mailto:parent@example.org", false},
        {"ftp://example.org/file", false},
        {"data:text/html,<b>hi</b>", false},
        {"", false},
        {"pages/privacy.html", false},
        {"/usr/share/festoria/pages/privacy.html", false},
        {"http:", false},
        {"http://", false},
        {"http:example.org", false},
        {"http:///path-without-host", false},
        {"http: //example.org", false},
        {" http://example.org", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--new-window", false},
        {"file:relative/page.html", false},
        {"file://host/page.html", false},
        {"xdg-open://example.org", false},
        {"--help", false},
    };
    // The quotes in the message keep the empty address and a leading space visible when a case
    // fails.
    for (const Case& c : cases)
        EXPECT_EQ(isOpenableAddress(c.address), c.openable) << "'" << c.address << "'";
}

TEST(WebAddress, FileAddressesOfAwkwardPathsStayOpenable)
{
    // A percent sign in the path has to become %25, or it would read as the start of an escape;
    // the slashes stay.
    EXPECT_EQ(fileAddressFor("/opt/my games/100%/privacy.html"), "file:///opt/my%20games/100%25/privacy.html");
    // Escaping goes byte by byte, so the two UTF-8 bytes of one accented letter give %C3%A9.
    EXPECT_EQ(fileAddressFor("/tmp/f\xc3\xa9te/a&b;c.html"), "file:///tmp/f%C3%A9te/a%26b%3Bc.html");
    EXPECT_TRUE(isOpenableAddress(fileAddressFor("/opt/my games/\tpage.html")));
}

}  // namespace
}  // namespace festoria::services
