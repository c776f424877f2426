# Compiler settings shared by every target of the project: warnings, hardening, sanitizers,
# precompiled Qt headers.

# LLVM's linker where it is installed (scripts/install-deps brings it): it links a test program in a
# seventh of the time GNU ld takes, and every test program links most of the application.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" VESK_HAVE_LLD)
if(VESK_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_library(vesk_compile_options INTERFACE)
target_compile_options(vesk_compile_options INTERFACE
  -Wall -Wextra -Wno-missing-field-initializers
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fstack-protector-strong -fstack-clash-protection -fcf-protection>)
# -pthread everywhere (it defines _REENTRANT): many targets get it through their libraries, and the
# shared precompiled header below is only taken where the definitions it was built with match.
target_compile_options(vesk_compile_options INTERFACE -pthread -Werror=invalid-pch)
target_link_options(vesk_compile_options INTERFACE -pthread)
target_compile_definitions(vesk_compile_options INTERFACE
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_GLIBCXX_ASSERTIONS>)
target_link_options(vesk_compile_options INTERFACE
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:LINKER:-z,relro,-z,now>)

if(VESK_SANITIZE)
  target_compile_options(vesk_compile_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vesk_compile_options INTERFACE -fsanitize=address,undefined)
endif()

# Precompiled headers: the Qt and standard headers nearly every source includes. They are compiled
# once, by vesk_pch, and every target reuses that one header instead of compiling its own copy (a
# precompiled header costs as much as several sources). Reuse needs the same compiler flags as
# vesk_pch: the warning, hardening and sanitizer options of vesk_compile_options. The Qt modules'
# QT_*_LIB definitions may differ, the headers below do not read them. A target whose flags would make
# GCC pass the header over fails to build (-Werror=invalid-pch) rather than silently compiling every
# source without it. The test programs reuse
# vesk_test_pch, which adds GoogleTest and the test printers (and their own optimisation level).
set(VESK_PCH_HEADERS
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QObject> <QtCore/QString> <QtCore/QVariant>
  <QtCore/QList> <QtCore/QHash> <QtCore/QJsonDocument> <QtCore/QJsonObject>
  <chrono> <functional> <memory> <optional> <vector>)

set(vesk_pch_source "${CMAKE_BINARY_DIR}/vesk_pch.cpp")
file(CONFIGURE OUTPUT "${vesk_pch_source}" CONTENT "// The translation unit that owns the shared precompiled header.\n")
add_library(vesk_pch OBJECT "${vesk_pch_source}")
target_link_libraries(vesk_pch PRIVATE vesk_compile_options Qt6::Core)
target_precompile_headers(vesk_pch PRIVATE ${VESK_PCH_HEADERS})

function(vesk_target_defaults target)
  target_link_libraries(${target} PRIVATE vesk_compile_options)
  target_precompile_headers(${target} REUSE_FROM vesk_pch)
endfunction()

# Unity (jumbo) builds: the sources of a library or a test program are compiled a few at a time as one
# translation unit, so the headers, templates and inline functions they share are compiled once per
# batch instead of once per source. Names at namespace scope (anonymous namespaces and static
# functions included) must therefore be unique within a target. VESK_UNITY_BUILD=OFF compiles each
# source alone, to check that every file includes what it uses.
option(VESK_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(VESK_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of a library")
set(VESK_TEST_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of a test program")

# Call it once the target has all its sources. Generated sources (the QML tooling's, the resources)
# keep their own units: they repeat names at namespace scope. The QML files' byte code is the
# exception: each file's is a table in a namespace of its own, and batching them parses Qt's QML
# headers once a batch instead of once a file, which took most of their compile time. A source that
# takes back Qt's keywords (to include GLib's headers, which use "signals" as a name) would take them
# from the sources after it in its batch: it is compiled alone too.
function(vesk_unity_build target batch)
  if(NOT VESK_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  # A type of a source's anonymous namespace, used by a class of that source (a test fixture, a
  # coroutine's frame), is no longer in the unit's main file: GCC would warn on each one.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${source_dir}")
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
    if(generated AND NOT path MATCHES "/\\.rcc/qmlcache/.*_(qml|js|mjs)\\.cpp$")
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(EXISTS "${path}")
      file(STRINGS "${path}" undoes REGEX "^#[ \t]*undef[ \t]+(signals|slots|emit)")
      if(undoes)
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()
