# Debian's mingw-w64 cross compiler for 64-bit Windows (package g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The posix threading model where it is installed (Debian installs it with the compiler): std::thread and std::mutex,
# which zarvo-cli uses to write several keyboards at once, need it; winpthreads is linked in statically.
find_program(ZARVO_MINGW_POSIX_CXX x86_64-w64-mingw32-g++-posix)
if(ZARVO_MINGW_POSIX_CXX)
  set(CMAKE_CXX_COMPILER ${ZARVO_MINGW_POSIX_CXX})
else()
  set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
endif()
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
