# Precompiled headers: the library headers most files include are parsed once per kind of target
# instead of once per file, which is most of the time of a rebuild after a widely included header
# changes. A target takes its own precompiled header where its flags differ from every other (Qt
# modules, tests; whatever links Qt is built with -fPIC as Qt asks, the rest as position-independent
# executables are by default); the rest reuse one. -Winvalid-pch says when one could not be used.

# vanto_pch(target [QT] [TEST]): gives the target its own precompiled header.
function(vanto_pch target)
  cmake_parse_arguments(P "QT;TEST" "" "" ${ARGN})
  set(headers ${PROJECT_SOURCE_DIR}/cmake/pch/Std.h)
  if(P_QT)
    list(APPEND headers ${PROJECT_SOURCE_DIR}/cmake/pch/Qt.h)
  endif()
  if(P_TEST)
    list(APPEND headers ${PROJECT_SOURCE_DIR}/cmake/pch/Test.h)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# vanto_pch_reuse(target donor): compiles the target with the donor's precompiled header.
function(vanto_pch_reuse target donor)
  target_precompile_headers(${target} REUSE_FROM ${donor})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()
