# Every Windows executable of the project is static (it must run in any prefix
# without extra DLLs), wide-character, and routes throws through the runtime's
# raise hook. Its sections lie on page boundaries in the file, so that Wine
# maps them at a start instead of reading each one (several milliseconds for
# the launcher).
set(ORN_RAISE_HOOK_SOURCE ${CMAKE_SOURCE_DIR}/lib/runtime/errors/RaiseHook.cpp)

function(orn_windows_executable target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES} ${ORN_RAISE_HOOK_SOURCE})
  target_link_options(${target} PRIVATE -static -municode -Wl,--wrap=__cxa_throw -Wl,--file-alignment=0x1000)
  if(ARG_GUI)
    target_link_options(${target} PRIVATE -mwindows)
  else()
    target_link_options(${target} PRIVATE -mconsole)
  endif()
endfunction()

# Moves an executable's debug information into <program>.debug beside it and
# leaves a debug link to that file. Wine reads every section of an image when
# it starts a program, the DWARF sections included: megabytes of them slow
# every start.
function(orn_split_debug_info target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
