/*
 * Turns a verified update package into either a Windows installer command line or a copy in a
 * folder the user can reach. windows_installer_command chooses NSIS or MSI arguments from the file
 * extension and the install mode. ReadyFolderInstaller::install copies the package out of its
 * temporary location before the caller removes that location, and make_platform_installer returns
 * that folder installer. No installer process is started here.
 */
#include "update/installer.hpp"


#include <algorithm>
#include <cctype>
#include <system_error>

#include "brinel_config.hpp"
#include "update/log.hpp"
#include "user_dirs.hpp"

namespace brinel::update {
namespace fs = std::filesystem;

InstallerCommand windows_installer_command(const std::string& package, std::string_view install_mode) {
    // Windows paths: the name follows the last '\\' or '/'.
    const auto sep = package.find_last_of("\\/");
    // Without a separator the whole string is the name, so C:\dl\App_1.2.MSI gives App_1.2.MSI and
    // a bare file name is used unchanged.
    const std::string name = sep == std::string::npos ? package : package.substr(sep + 1);
    const auto dot = name.rfind('.');
    // The extension keeps its dot and is lowercased on the next line, so App_1.2.MSI yields
    // ".msi". A name with no dot yields "" and is rejected below.
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });

    const bool nsis = ext == ".exe";
    // The extension is checked before the mode, so an unknown extension throws even when the mode
    // is also invalid.
    if (!nsis && ext != ".msi") throw UpdateError("the update package is neither an .exe nor an .msi installer");
    std::vector<std::string> mode;
    // basicUi leaves mode empty, which adds no mode argument for either kind of installer. Any
    // other unrecognised string throws.
    if (install_mode == "passive")
        mode = {nsis ? "/P" : "/passive"};
    else if (install_mode == "quiet")
        mode = {nsis ? "/S" : "/quiet"};
    else if (install_mode != "basicUi")
        throw UpdateError("unknown install mode \"" + std::string(install_mode) + "\"");

    InstallerCommand cmd;
    if (nsis) {
        cmd.program = package;
        cmd.args = mode;
        // For NSIS the package itself is the program, so mode "quiet" gives args /S /UPDATE /ARGS
        // LAUNCHAPPARGS=.
        cmd.args.insert(cmd.args.end(), {"/UPDATE", "/ARGS", "LAUNCHAPPARGS="});
    } else {
        cmd.program = "msiexec.exe";
        // MSI packages run through msiexec with the package path right after /i and the mode
        // argument, if any, after it.
        cmd.args = {"/i", package};
        cmd.args.insert(cmd.args.end(), mode.begin(), mode.end());
        cmd.args.insert(cmd.args.end(), {"/promptrestart", "AUTOLAUNCHAPP=True"});
    }
    return cmd;
}

fs::path default_ready_folder() { return downloads_folder() / "Brinel-updates"; }

ReadyFolderInstaller::ReadyFolderInstaller(fs::path folder) : folder_(std::move(folder)) {}

InstallOutcome ReadyFolderInstaller::install(const fs::path& package, const Release& release) {
    std::error_code ec;
    // create_directories also succeeds when the folder already exists, so repeated installs reuse
    // it.
    fs::create_directories(folder_, ec);
    if (ec) throw UpdateError("cannot create the folder " + folder_.string() + ": " + ec.message());
    // The package keeps its own file name. rename replaces an existing file of that name, so a
    // later download of the same file supersedes the earlier one.
    const fs::path target = folder_ / package.filename();
    // Copy beside the target first, then rename, so no half-written package
    // ever carries the final name.
    const fs::path partial = folder_ / (package.filename().string() + ".part");
    // overwrite_existing lets a leftover .part from an interrupted earlier attempt be replaced
    // instead of failing the copy.
    fs::copy_file(package, partial, fs::copy_options::overwrite_existing, ec);
    // rename runs only after a successful copy, and one error code covers both steps.
    if (!ec) fs::rename(partial, target, ec);
    if (ec) {
        // Errors from removing the partial file are ignored, so the thrown message reports the
        // copy or rename failure.
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw UpdateError("cannot save the update package in " + folder_.string() + ": " + ec.message());
    }
    log_line("verified package of version " + release.version + " saved as " + target.string());
    InstallOutcome outcome;
    // Nothing was executed, so the caller is told not to restart and is given the path and message
    // instead.
    outcome.installer_started = false;
    outcome.path = target;
    outcome.message = std::string(config::kProductName) + " " + release.version +
                      " was downloaded and its signature verified. The package is saved as " +
                      target.string() + "; install it with your system's package tools, then restart " +
                      config::kProductName + ".";
    return outcome;
}

std::shared_ptr<Installer> make_platform_installer() {
    // This build runs no installer: the verified package is left for the user.
    // A Windows launcher would start windows_installer_command(package,
    // config::kInstallMode) and report installer_started = true.
    return std::make_shared<ReadyFolderInstaller>(default_ready_folder());
}

}  // namespace brinel::update
