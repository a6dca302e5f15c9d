// The user's downloads folder, the one place both the save path of the
// window and the update service take it from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brinel {

// What the lookup reads from the environment; empty means unset.
struct UserDirsEnvironment {
    std::string home;             // $HOME (the password database when unset)
    std::string download_dir;     // $XDG_DOWNLOAD_DIR
    std::string config_home;      // $XDG_CONFIG_HOME
};

UserDirsEnvironment user_dirs_environment();

// XDG_DOWNLOAD_DIR of a user-dirs.dirs text ("$HOME/..." or an absolute
// path), or nothing when the file does not set a usable one.
std::optional<std::filesystem::path> download_dir_from_user_dirs(std::string_view text,
                                                                 const std::filesystem::path& home);

// In this order: $XDG_DOWNLOAD_DIR when absolute; XDG_DOWNLOAD_DIR of
// user-dirs.dirs in $XDG_CONFIG_HOME (~/.config when unset or relative);
// home/Downloads. A setting that names the home folder itself means "no
// downloads folder" to the desktop and is passed over. Creates nothing.
std::filesystem::path downloads_folder(const UserDirsEnvironment& env);
std::filesystem::path downloads_folder();

}  // namespace brinel
