# Extra dependencies of the update service (included from the top-level
# CMakeLists.txt): libcurl for the HTTPS transfers and a thread library for
# the workers that run checks and downloads off the UI thread.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl>=7.85)
find_package(Threads REQUIRED)
target_link_libraries(brinel_core PUBLIC PkgConfig::CURL Threads::Threads)
