# Drives the Windows build (packaging/windows) from the Linux build when mingw-w64 is installed: a second configure
# of this source tree with the toolchain file, in build/<config>/windows. It makes zarvo-cli.exe and the bundle
# zarvo-windows-x64.zip there; the bundle takes setup.exe from the installer's own cross-build.
# Where the results land; without the cross compiler they are missing there and their tests skip.
set(ZARVO_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows CACHE INTERNAL "The Windows build")
set(ZARVO_CLI_EXE ${ZARVO_WINDOWS_DIR}/src/cli/zarvo-cli.exe CACHE INTERNAL "The cross-built zarvo-cli.exe")
set(ZARVO_WINDOWS_ZIP ${ZARVO_WINDOWS_DIR}/zarvo-windows-x64.zip CACHE INTERNAL "The Windows bundle")
find_program(ZARVO_MINGW_CXX x86_64-w64-mingw32-g++)
if(NOT ZARVO_MINGW_CXX)
  message(STATUS "x86_64-w64-mingw32-g++ not found: zarvo-cli.exe is not built")
  return()
endif()
include(ExternalProject)
get_target_property(cli11_include_dirs CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES)
find_path(ZARVO_CLI11_INCLUDE_DIR CLI/CLI.hpp HINTS ${cli11_include_dirs})
get_target_property(json_include_dirs nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
find_path(ZARVO_JSON_INCLUDE_DIR nlohmann/json.hpp HINTS ${json_include_dirs})
set(windows_arguments
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/src/installer/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DZARVO_UNITY_BUILD=${ZARVO_UNITY_BUILD}
    -DZARVO_CLI11_INCLUDE_DIR=${ZARVO_CLI11_INCLUDE_DIR}
    -DZARVO_JSON_INCLUDE_DIR=${ZARVO_JSON_INCLUDE_DIR}
    -DZARVO_USB_VENDOR_ID=${ZARVO_USB_VENDOR_ID}
    -DZARVO_USB_PRODUCT_ID=${ZARVO_USB_PRODUCT_ID}
    -DZARVO_USB_PRODUCT_NAME=${ZARVO_USB_PRODUCT_NAME})
set(windows_dependencies "")
if(TARGET setup_exe)
  list(APPEND windows_arguments -DZARVO_SETUP_EXE=${ZARVO_SETUP_EXE})
  list(APPEND windows_dependencies setup_exe)
endif()
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND windows_arguments -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(windows_programs
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${ZARVO_WINDOWS_DIR}
  CMAKE_ARGS ${windows_arguments}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS ${windows_dependencies}
  BUILD_BYPRODUCTS ${ZARVO_CLI_EXE} ${ZARVO_WINDOWS_ZIP})
