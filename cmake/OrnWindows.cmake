# Every Windows executable of the project is static (it must run in any prefix
# without extra DLLs), wide-character, and routes throws through the runtime's
# raise hook.
set(ORN_RAISE_HOOK_SOURCE ${CMAKE_SOURCE_DIR}/lib/runtime/RaiseHook.cpp)

function(orn_windows_executable target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES} ${ORN_RAISE_HOOK_SOURCE})
  target_link_options(${target} PRIVATE -static -municode -Wl,--wrap=__cxa_throw)
  if(ARG_GUI)
    target_link_options(${target} PRIVATE -mwindows)
  else()
    target_link_options(${target} PRIVATE -mconsole)
  endif()
endfunction()
