# Configures the project as a subproject of another CMake build and compiles the files that use
# its generated headers, so the project names its own files by its own directories.
# -DSOURCE=<this project's folder> -DWORK=<a scratch folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/outer")
file(WRITE "${WORK}/outer/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(Outer LANGUAGES C CXX)
set(VANTO_BUILD_TESTS OFF)
set(VANTO_BUILD_BENCH OFF)
add_subdirectory(\"${SOURCE}\" vanto)
")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/outer" -B "${WORK}/build" -G Ninja
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring as a subproject failed")
endif()
foreach(object vanto/src/Core/CMakeFiles/VantoCore.dir/Symbols.cpp.o
               vanto/src/Model/CMakeFiles/VantoModel.dir/Shell/AppUpdater.cpp.o)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" --target "${object}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building ${object} as a subproject failed")
  endif()
endforeach()
