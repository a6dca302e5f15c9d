// Version comparison, release manifest, URL policy, package names and the
// Windows installer command of the update service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/http.hpp"
#include "update/installer.hpp"
#include "update/log.hpp"
#include "update/manifest.hpp"
#include "update/version.hpp"

using namespace brinel::update;

TEST(UpdateVersion, ComparesFourNumericParts) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"1.10.50", "1.10.5", 1},    {"1.10.50", "1.10.50+build", 0}, {"1.10", "1.10.0", 0},
        {"2", "1.99.99", 1},         {"1.9.9", "1.10.0", -1},         {"1.10.50-rc1", "1.10.50", 0},
        {"1.2.3.4", "1.2.3.5", -1},  {"1.2.3.4.9", "1.2.3.4", 0},     {"x.1", "0.1", 0},
        {"", "0.0.0", 0},            {" 1.10.51 ", "1.10.50", 1},     {"1.10.050", "1.10.50", 0},
        {"99999999999999999999999", "1", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare_versions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compare_versions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(UpdateManifest, ReadsTheEntryOfThisPlatform) {
    const std::string text = R"({"version": "1.10.51", "notes": "Fixes.", "pub_date": "2026-07-20T07:30:00Z",
        "platforms": {"windows-x86_64": {"url": "https://u.example/w.exe", "signature": "c2ln"},
                      "linux-x86_64-deb": {"url": "https://u.example/l.deb", "signature": "bGlu"}}})";
    const auto win = parse_manifest(text, "1.10.50", {"windows-x86_64"});
    ASSERT_TRUE(win);
    EXPECT_EQ(win->version, "1.10.51");
    EXPECT_EQ(win->notes, "Fixes.");
    EXPECT_EQ(win->pub_date, "2026-07-20T07:30:00Z");
    EXPECT_EQ(win->platform, "windows-x86_64");
    EXPECT_EQ(win->url, "https://u.example/w.exe");
    EXPECT_EQ(win->signature, "c2ln");

    // an installer-specific variant is used when the plain key is absent
    const auto lin = parse_manifest(text, "1.10.50", {"linux-x86_64", "linux-x86_64-appimage", "linux-x86_64-deb"});
    ASSERT_TRUE(lin);
    EXPECT_EQ(lin->platform, "linux-x86_64-deb");
    EXPECT_EQ(lin->url, "https://u.example/l.deb");

    // not newer: nothing offered, whatever the platforms hold
    EXPECT_FALSE(parse_manifest(text, "1.10.51", {"linux-aarch64"}));
    EXPECT_FALSE(parse_manifest(text, "1.11", {"windows-x86_64"}));
}

TEST(UpdateManifest, RefusesMalformedManifests) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"(["1.10.51"])", "not a JSON object"},
        {R"({"platforms": {}})", "\"version\""},
        {R"({"version": 2, "platforms": {}})", "\"version\""},
        {R"({"version": "1.10.51"})", "\"platforms\""},
        {R"({"version": "1.10.51", "platforms": {"windows-x86_64": {"url": "https://a/b.exe", "signature": "x"}}})",
         "no package for linux-x86_64"},
        {R"({"version": "1.10.51", "platforms": {"linux-x86_64": {"signature": "x"}}})", "\"url\""},
        {R"({"version": "1.10.51", "platforms": {"linux-x86_64": {"url": "https://a/b", "signature": ""}}})",
         "\"signature\""},
        {R"({"version": "1.10.51", "platforms": {"linux-x86_64": "https://a/b"}})", "not an object"},
    };
    for (const auto& c : cases) {
        try {
            parse_manifest(c.text, "1.10.50", {"linux-x86_64"});
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const UpdateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << ": " << e.what();
        }
    }
    // optional fields of the wrong type count as absent
    const auto r = parse_manifest(
        R"({"version": "1.10.51", "notes": {"en": "x"}, "pub_date": 5,
            "platforms": {"linux-x86_64": {"url": "https://a/b", "signature": "s"}}})",
        "1.10.50", {"linux-x86_64"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->notes, "");
    EXPECT_FALSE(r->pub_date);
}

TEST(UpdateManifest, PlatformKeysStartWithTheRunningSystem) {
    const auto keys = platform_keys();
    ASSERT_FALSE(keys.empty());
#if defined(__linux__) && defined(__x86_64__)
    EXPECT_EQ(keys.front(), "linux-x86_64");
#endif
    // variants of the same system and architecture only, never another system's
    for (const auto& k : keys) EXPECT_EQ(k.rfind(keys.front(), 0), 0u) << k;
}

TEST(UpdateHttp, FetchesOnlyHttpsOrLoopbackHttpInTestBuilds) {
    struct Case {
        const char* url;
        bool shipped;    // allowed in a build as shipped
        bool test_build; // allowed with loopback http switched on
    };
    const Case cases[] = {
        {"https://updates.example.si/updates/desktop-nsis-latest.json", true, true},
        {"HTTPS://Updates.Example.si/x", true, true},
        {"https://127.0.0.1/x", true, true},
        {"http://127.0.0.1:8080/manifest.json", false, true},
        {"http://127.45.6.7/x", false, true},
        {"http://localhost:9/x", false, true},
        {"http://[::1]:9/x", false, true},
        {"http://updates.example.si/x", false, false},
        {"http://128.0.0.1/x", false, false},
        {"http://10.0.0.1/x", false, false},
        {"http://127.0.0.1.example.com/x", false, false},
        {"http://localhost.example.com/x", false, false},
        {"file:///etc/passwd", false, false},
        {"ftp://127.0.0.1/x", false, false},
        {"not a url", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(url_allowed(c.url, false), c.shipped) << c.url;
        EXPECT_EQ(url_allowed(c.url, true), c.test_build) << c.url;
    }
}

TEST(UpdateHttp, RefusedUrlsAreNotFetched) {
    struct Case {
        const char* url;
        bool allow_loopback_http;
    };
    for (const auto& c : {Case{"http://updates.example.si/m.json", true}, Case{"file:///etc/hostname", true},
                          Case{"http://127.0.0.1:9/m.json", false}}) {
        try {
            fetch_text(c.url, c.allow_loopback_http, std::chrono::milliseconds(1000), 1024);
            ADD_FAILURE() << "fetched " << c.url;
        } catch (const UpdateError& e) {
            EXPECT_NE(std::string(e.what()).find("only https"), std::string::npos) << e.what();
        }
    }
}

TEST(UpdateHttp, FileNameOfAPackageAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://u.example.si/releases/Brinel_1.10.99_x64-setup.exe", "Brinel_1.10.99_x64-setup.exe"},
        {"https://u.example.si/releases/Brinel_1.10.99_x64-setup.exe?sig=1#top", "Brinel_1.10.99_x64-setup.exe"},
        {"https://u.example.si/r/Brinel%201.10.99.msi", "Brinel 1.10.99.msi"},
        {"http://127.0.0.1:9/a/b/pkg.deb", "pkg.deb"},
        {"https://u.example.si/releases/", ""},
        {"https://u.example.si", ""},
        {"not a url", ""},
    };
    for (auto [url, name] : cases) EXPECT_EQ(url_file_name(url), name) << url;
}

TEST(UpdateHttp, PackageNamesAndLoggedUrlsAreSafe) {
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"https://u.example/releases/Brinel_1.10.51_x64-setup.exe", "Brinel_1.10.51_x64-setup.exe"},
        {"https://u.example/r/pkg.msi?token=abc#frag", "pkg.msi"},
        {"https://u.example/r/..%2F..%2Fetc%2Fpasswd", "_2F.._2Fetc_2Fpasswd"},
        {"https://u.example/r/.hidden", "hidden"},
        {"https://u.example/r/", "update-package"},
        {"https://u.example", "update-package"},
        {"https://u.example/r/%00%00", "_00_00"},
        {"https://u.example/r/_._", "update-package"},
        {"https://u.example/r/a b\\c.deb", "a_b_c.deb"},
    };
    for (const auto& c : cases) EXPECT_EQ(package_file_name(c.url), c.name) << c.url;
    EXPECT_EQ(package_file_name("https://u.example/" + std::string(300, 'a') + ".msi").size(), 120u);

    EXPECT_EQ(redact_url("https://user:secret@u.example:8443/p/m.json?token=abc#x"), "https://u.example:8443/p/m.json");
    EXPECT_EQ(redact_url("http://127.0.0.1:5/a"), "http://127.0.0.1:5/a");
}

TEST(UpdateInstaller, BuildsTheWindowsInstallerCommand) {
    struct Case {
        const char* package;
        const char* mode;
        std::string program;
        std::vector<std::string> args;
    };
    const std::string exe = R"(C:\Temp\brinel\Brinel_1.10.51_x64-setup.exe)";
    const std::string msi = R"(C:\Temp\brinel\Brinel_1.10.51_x64.MSI)";
    const Case cases[] = {
        {exe.c_str(), "passive", exe, {"/P", "/UPDATE", "/ARGS", "LAUNCHAPPARGS="}},
        {exe.c_str(), "quiet", exe, {"/S", "/UPDATE", "/ARGS", "LAUNCHAPPARGS="}},
        {exe.c_str(), "basicUi", exe, {"/UPDATE", "/ARGS", "LAUNCHAPPARGS="}},
        {msi.c_str(), "passive", "msiexec.exe", {"/i", msi, "/passive", "/promptrestart", "AUTOLAUNCHAPP=True"}},
        {msi.c_str(), "quiet", "msiexec.exe", {"/i", msi, "/quiet", "/promptrestart", "AUTOLAUNCHAPP=True"}},
    };
    for (const auto& c : cases) {
        const auto cmd = windows_installer_command(c.package, c.mode);
        EXPECT_EQ(cmd.program, c.program) << c.package << " " << c.mode;
        EXPECT_EQ(cmd.args, c.args) << c.package << " " << c.mode;
    }
    EXPECT_THROW(windows_installer_command(R"(C:\Temp\x.zip)", "passive"), UpdateError);
    EXPECT_THROW(windows_installer_command(R"(C:\Temp.exe\x)", "passive"), UpdateError);
    EXPECT_THROW(windows_installer_command(exe, "silent"), UpdateError);
}
