// What happens to a verified update package.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "update/manifest.hpp"

namespace brinel::update {

struct InstallOutcome {
    bool installer_started = false;  // true: the program should restart/exit now
    std::filesystem::path path;      // where the package now is (may be empty)
    std::string message;             // for the user
};

// Takes a package whose signature has been verified. The package lives in a
// private temporary directory that is removed once install() returns, so an
// implementation copies it out or hands it to a process that has opened it.
class Installer {
public:
    virtual ~Installer() = default;
    virtual InstallOutcome install(const std::filesystem::path& package, const Release& release) = 0;
};

// The Windows installer invocation for a package, by its extension
// (case-insensitive):
//   ".exe" (NSIS): <package> <mode> /UPDATE /ARGS LAUNCHAPPARGS=
//   ".msi":        msiexec.exe /i <package> <mode> /promptrestart AUTOLAUNCHAPP=True
// Install modes: "passive" (progress only, no questions: NSIS "/P", MSI
// "/passive"), "quiet" (no window: "/S", "/quiet"), "basicUi" (the installer's
// own interface: no mode argument). The program takes no command-line options,
// so the launch arguments passed on to the restarted program are empty.
// Throws UpdateError for another extension or an unknown mode.
struct InstallerCommand {
    std::string program;
    std::vector<std::string> args;
};
InstallerCommand windows_installer_command(const std::string& package, std::string_view install_mode);

// Leaves the verified package in a folder the user can reach and tells where;
// nothing is executed. Used where the program does not install itself (Linux).
class ReadyFolderInstaller : public Installer {
public:
    explicit ReadyFolderInstaller(std::filesystem::path folder);
    InstallOutcome install(const std::filesystem::path& package, const Release& release) override;

private:
    std::filesystem::path folder_;
};

// "Brinel-updates" inside the user's downloads folder (downloads_folder() of
// user_dirs.hpp).
std::filesystem::path default_ready_folder();

// The installer of this build.
std::shared_ptr<Installer> make_platform_installer();

}  // namespace brinel::update
