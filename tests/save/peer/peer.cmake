# peer.cmake -- builds our C# interop peer twice (current and legacy records) with mcs, once per
# build tree. Included by the save tests and the save benchmark; the first inclusion makes the
# target save_csharp_peer. Sets BB_SAVE_PEER_FOUND, BB_SAVE_MONO, BB_SAVE_PEER_CURRENT and
# BB_SAVE_PEER_LEGACY in the including folder's scope.
find_program(BB_SAVE_MCS mcs)
find_program(BB_SAVE_MONO mono)
set(BB_SAVE_PEER_FOUND OFF)
set(_peer_dir ${PROJECT_BINARY_DIR}/tests/save/csharp_peer)
set(BB_SAVE_PEER_CURRENT ${_peer_dir}/current/Assembly-CSharp.exe)
set(BB_SAVE_PEER_LEGACY ${_peer_dir}/legacy/Assembly-CSharp.exe)
if(BB_SAVE_MCS AND BB_SAVE_MONO AND EXISTS "${BB_SAVE_MCS}" AND EXISTS "${BB_SAVE_MONO}")
  set(BB_SAVE_PEER_FOUND ON)
  if(NOT TARGET save_csharp_peer)
    set(_peer_sources ${PROJECT_SOURCE_DIR}/tests/save/peer/save_classes.cs ${PROJECT_SOURCE_DIR}/tests/save/peer/peer.cs)
    add_custom_command(
      OUTPUT ${BB_SAVE_PEER_CURRENT} ${BB_SAVE_PEER_LEGACY}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_peer_dir}/current ${_peer_dir}/legacy
      COMMAND ${BB_SAVE_MCS} -nologo -warnaserror -out:${BB_SAVE_PEER_CURRENT} ${_peer_sources}
      COMMAND ${BB_SAVE_MCS} -nologo -warnaserror -d:LEGACY -out:${BB_SAVE_PEER_LEGACY} ${_peer_sources}
      DEPENDS ${_peer_sources}
      COMMENT "Building the C# save peer"
      VERBATIM)
    add_custom_target(save_csharp_peer ALL DEPENDS ${BB_SAVE_PEER_CURRENT} ${BB_SAVE_PEER_LEGACY})
  endif()
elseif(NOT TARGET save_csharp_peer)
  add_custom_target(save_csharp_peer)
  message(WARNING "mcs/mono not found: the save interop tests and the BinaryFormatter timing are skipped "
                  "(scripts/install-deps.sh installs mono-devel)")
endif()
