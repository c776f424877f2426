# vesk_add_area(NAME <area> [SOURCES ...] [QML ...] [RESOURCES ...] [DEPENDS ...] [TEST_DEPENDS ...] [TEST_LABELS ...])
#
# Without SOURCES, every .cpp and .h file of the area's folder is taken.
# One area of the application: a static library vesk_<area>, its QML module VeskRuzav.<Area>
# (files served from qrc:/qt/qml/VeskRuzav/<Area>/) when it has QML files, and its test program
# test_<area> from tests/<area>/*.cpp when that folder has sources.
#
# Anything that links vesk_<area> also gets the QML plugin imported, so an executable or a test that
# links an area can load its QML without further wiring.

function(vesk_area_camel out name)
  string(REPLACE "-" ";" parts "${name}")
  set(result "")
  foreach(p IN LISTS parts)
    string(SUBSTRING "${p}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${p}" 1 -1 rest)
    string(APPEND result "${first}${rest}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(vesk_add_tests)
  cmake_parse_arguments(T "" "NAME;DIR;FILTER;WRAPPER" "LIBS;LABELS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT test_sources OR NOT VESK_BUILD_TESTS)
    return()
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set(target test_${T_NAME})
  add_executable(${target} ${test_sources})
  vesk_unity_build(${target} ${VESK_TEST_UNITY_BATCH_SIZE})
  target_link_libraries(${target} PRIVATE vesk_test_compile_options)
  target_precompile_headers(${target} REUSE_FROM vesk_test_pch)
  target_link_libraries(${target} PRIVATE ${T_LIBS} vesk_test_support GTest::gmock)
  # Where a test finds the sources' own files (scripts, resources), whatever its build folder.
  target_compile_definitions(${target} PRIVATE VESK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # A program that every test (and the listing of the tests) runs under, such as a desktop of its own.
  if(T_WRAPPER)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${T_WRAPPER}")
  endif()
  set(filter_args "")
  if(T_FILTER)
    set(filter_args TEST_FILTER "${T_FILTER}")
  endif()
  gtest_discover_tests(${target}
    ${filter_args}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}")
  # The test programs' main sets the offscreen platform and the web engine's sandbox flags itself, so
  # a test runs the same from ctest, the test presets or by hand.
endfunction()

function(vesk_add_area)
  cmake_parse_arguments(A "" "NAME" "SOURCES;QML;RESOURCES;DEPENDS;TEST_DEPENDS;TEST_LABELS" ${ARGN})
  string(REPLACE "-" "_" ident "${A_NAME}")
  vesk_area_camel(camel "${A_NAME}")
  set(target vesk_${ident})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  endif()

  add_library(${target} STATIC ${A_SOURCES})
  vesk_target_defaults(${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/Vesk_Ruzav")
  target_link_libraries(${target} PUBLIC vesk_platform ${A_DEPENDS})

  if(A_QML)
    set(resources_arg "")
    if(A_RESOURCES)
      set(resources_arg RESOURCES ${A_RESOURCES})
    endif()
    set(uri "VeskRuzav.${camel}")
    qt_add_qml_module(${target}
      URI ${uri}
      VERSION 1.0
      RESOURCE_PREFIX /qt/qml
      OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/VeskRuzav/${camel}"
      QML_FILES ${A_QML}
      ${resources_arg})
    target_link_libraries(${target} PUBLIC Qt6::Qml Qt6::Quick)
    # The QML files are compiled to byte code at build time (no parsing or compiling at run time), but
    # not to C++: the generated C++, a file at a time, was an eighth of the whole build, and the
    # application reaches its first frame no later without it.
    set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    # Static QML plugins must be imported by the programs that link them. The import is compiled once
    # and its object goes into every executable that links the area, directly or through other areas
    # (a static library has no use for it: it would be compiled again for each one).
    string(REPLACE "." "_" plugin_class "${uri}")
    set(import_src "${CMAKE_CURRENT_BINARY_DIR}/${target}_qml_import.cpp")
    file(CONFIGURE OUTPUT "${import_src}" CONTENT
      "#include <QtQml/qqmlextensionplugin.h>\nQ_IMPORT_QML_PLUGIN(${plugin_class}Plugin)\n")
    add_library(${target}_qml_import OBJECT "${import_src}")
    vesk_target_defaults(${target}_qml_import)
    set_target_properties(${target}_qml_import PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${target}_qml_import PRIVATE Qt6::Qml)
    target_sources(${target} INTERFACE
      "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:${target}_qml_import>>")
    target_link_libraries(${target} INTERFACE ${target}plugin)
    # The module's generated glue (the cache loader, the plugin and its initialiser) takes the shared
    # precompiled header like any other source.
    foreach(glue ${target}_qmlcache ${target}plugin ${target}plugin_init)
      if(TARGET ${glue})
        vesk_target_defaults(${glue})
      endif()
    endforeach()
  endif()
  vesk_unity_build(${target} ${VESK_UNITY_BATCH_SIZE})

  vesk_add_tests(NAME ${ident}
    DIR "${PROJECT_SOURCE_DIR}/tests/${A_NAME}"
    LIBS ${target} ${A_TEST_DEPENDS}
    LABELS ${A_TEST_LABELS})
endfunction()
