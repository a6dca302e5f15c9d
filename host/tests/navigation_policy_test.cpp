#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "navigation_policy.hpp"
#include "page_notice.hpp"
#include "user_dirs.hpp"

using namespace brinel;
namespace fs = std::filesystem;

namespace {

constexpr const char* kOrigin = "brinel://localhost";

using K = NavigationKind;
using D = NavigationDecision;

struct Case {
    K kind;
    const char* uri;
    bool main_frame;
    bool gesture;
    D expected;
};

const char* name_of(D d) {
    switch (d) {
    case D::Allow: return "Allow";
    case D::ViewDefault: return "ViewDefault";
    case D::OpenExternally: return "OpenExternally";
    case D::Download: return "Download";
    case D::Ignore: return "Ignore";
    }
    return "?";
}

}  // namespace

TEST(NavigationPolicy, DecidesEveryKindOfRequest) {
    const Case cases[] = {
        // Loading an address in a frame.
        {K::Navigation, "brinel://localhost/index.html", false, false, D::Allow},
        {K::Navigation, "brinel://localhost/zasebnost.html#top", false, true, D::Allow},
        {K::Navigation, "brinel://localhost", false, false, D::Allow},
        {K::Navigation, "brinel://localhost?x=1", false, false, D::Allow},
        {K::Navigation, "brinel://localhost.example/index.html", false, false, D::Ignore},
        {K::Navigation, "brinel://localhostx/", false, false, D::Ignore},
        {K::Navigation, "brinel://other/index.html", false, true, D::Ignore},
        {K::Navigation, "about:blank", false, false, D::Allow},
        {K::Navigation, "about:srcdoc", false, false, D::Allow},
        {K::Navigation, "blob:brinel://localhost/5c1e", false, false, D::Allow},
        {K::Navigation, "data:text/html,hi", false, false, D::Allow},
        {K::Navigation, "https://example.org/", false, true, D::OpenExternally},
        {K::Navigation, "HTTP://example.org/", false, true, D::OpenExternally},
        {K::Navigation, "mailto:vrt@example.org", false, true, D::OpenExternally},
        {K::Navigation, "https://example.org/", false, false, D::Ignore},
        {K::Navigation, "file:///etc/passwd", false, true, D::Ignore},
        {K::Navigation, "javascript:alert(1)", false, true, D::Ignore},
        {K::Navigation, "ftp://example.org/", false, true, D::Ignore},
        {K::Navigation, "https", false, true, D::Ignore},
        {K::Navigation, "", false, true, D::Ignore},
        // A new window: never opened here.
        {K::NewWindow, "https://example.org/new", false, true, D::OpenExternally},
        {K::NewWindow, "https://example.org/new", false, false, D::Ignore},
        {K::NewWindow, "blob:brinel://localhost/5c1e", false, false, D::Download},
        {K::NewWindow, "data:application/json,{}", false, true, D::Download},
        {K::NewWindow, "brinel://localhost/index.html", false, true, D::Ignore},
        {K::NewWindow, "about:blank", false, true, D::Ignore},
        {K::NewWindow, "file:///etc/passwd", false, true, D::Ignore},
        // A response: the main frame shows only the app's own pages.
        {K::Response, "brinel://localhost/index.html", true, false, D::ViewDefault},
        {K::Response, "blob:brinel://localhost/5c1e", true, false, D::Download},
        {K::Response, "data:text/html,hi", true, true, D::Download},
        {K::Response, "https://example.org/", true, true, D::Ignore},
        {K::Response, "brinel://localhost.example/", true, false, D::Ignore},
        {K::Response, "https://example.org/", false, false, D::ViewDefault},
        {K::Response, "blob:brinel://localhost/5c1e", false, false, D::ViewDefault},
    };
    for (const Case& c : cases) {
        NavigationRequest r;
        r.kind = c.kind;
        r.uri = c.uri;
        r.main_frame = c.main_frame;
        r.user_gesture = c.gesture;
        EXPECT_STREQ(name_of(decide_navigation(r, kOrigin)), name_of(c.expected))
            << "kind " << static_cast<int>(c.kind) << ", " << c.uri << ", main frame " << c.main_frame
            << ", gesture " << c.gesture;
    }
}

// ---------------------------------------------------------------------------

class DownloadsFolder : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("brinel-userdirs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home" / ".config");
        fs::create_directories(root / "cfg");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }
};

TEST_F(DownloadsFolder, ReadsUserDirsText) {
    const fs::path home = "/home/ana";
    struct TextCase {
        const char* text;
        const char* expected;  // "" for none
    } cases[] = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Prenosi\"\n", "/home/ana/Prenosi"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Namizje\"\nXDG_DOWNLOAD_DIR=\"/data/dl\"\n", "/data/dl"},
        {"  XDG_DOWNLOAD_DIR=\"$HOME/dl\"\r\n", "/home/ana/dl"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/a\"\nXDG_DOWNLOAD_DIR=\"$HOME/b\"\n", "/home/ana/b"},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", "/home/ana"},
        {"XDG_DOWNLOAD_DIR=\"relative/dl\"\n", ""},
        {"XDG_DOWNLOAD_DIR=\"$HOMEWORK/dl\"\n", ""},
        {"XDG_DOWNLOAD_DIR=$HOME/dl\n", ""},
        {"#XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto got = download_dir_from_user_dirs(c.text, home);
        EXPECT_EQ(got ? got->string() : std::string(), c.expected) << c.text;
    }
}

TEST_F(DownloadsFolder, FollowsTheOrderOfItsSources) {
    const std::string home = (root / "home").string();
    const std::string cfg = (root / "cfg").string();
    write(root / "cfg" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Prenosi\"\n");
    write(root / "home" / ".config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Preuzimanja\"\n");

    struct EnvCase {
        UserDirsEnvironment env;
        fs::path expected;
    } cases[] = {
        // The variable wins when absolute.
        {{home, "/srv/dl", cfg}, "/srv/dl"},
        {{home, "dl", cfg}, root / "home" / "Prenosi"},
        // The file in $XDG_CONFIG_HOME, else in ~/.config.
        {{home, "", cfg}, root / "home" / "Prenosi"},
        {{home, "", ""}, root / "home" / "Preuzimanja"},
        {{home, "", "relative"}, root / "home" / "Preuzimanja"},
        // The home folder itself is no downloads folder.
        {{home, home + "/", cfg}, root / "home" / "Prenosi"},
        // Nothing set anywhere.
        {{home, "", (root / "none").string()}, root / "home" / "Downloads"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(downloads_folder(c.env), c.expected)
            << "XDG_DOWNLOAD_DIR=" << c.env.download_dir << " XDG_CONFIG_HOME=" << c.env.config_home;

    // A file that sets the home folder: ~/Downloads.
    write(root / "cfg" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
    EXPECT_EQ(downloads_folder({home, "", cfg}), root / "home" / "Downloads");
    EXPECT_FALSE(fs::exists(root / "home" / "Downloads")) << "the lookup creates nothing";
}

// ---------------------------------------------------------------------------

TEST(PageNotice, SpeaksThePagesLanguageWithSlovenianAsFallback) {
    struct NoticeCase {
        PageNotice notice;
        const char* lang;
        const char* expected;
    } cases[] = {
        {PageNotice::Reloaded, "en",
         "The view stopped unexpectedly and was loaded again. Please check that your latest changes were saved."},
        {PageNotice::StoppedAgain, "sq", "Pamja u ndal papritur përsëri. Ju lutemi mbyllni Brinel dhe hapeni përsëri."},
        {PageNotice::StoppedAgain, "", "Prikaz se je znova nepričakovano ustavil. Zaprite Brinel in ga ponovno odprite."},
        {PageNotice::StoppedAgain, "de", "Prikaz se je znova nepričakovano ustavil. Zaprite Brinel in ga ponovno odprite."},
    };
    for (const auto& c : cases) EXPECT_EQ(page_notice_text(c.notice, c.lang), c.expected) << c.lang;
}
