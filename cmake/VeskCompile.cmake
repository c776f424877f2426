# Compiler settings shared by every target of the project: warnings, hardening, sanitizers,
# precompiled Qt headers.

add_library(vesk_compile_options INTERFACE)
target_compile_options(vesk_compile_options INTERFACE
  -Wall -Wextra -Wno-missing-field-initializers
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fstack-protector-strong -fstack-clash-protection -fcf-protection>)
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

# Precompiled headers: the Qt and standard headers nearly every source includes.
set(VESK_PCH_HEADERS
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QObject> <QtCore/QString> <QtCore/QVariant>
  <QtCore/QList> <QtCore/QHash> <QtCore/QJsonDocument> <QtCore/QJsonObject>
  <chrono> <functional> <memory> <optional> <vector>)

function(vesk_target_defaults target)
  target_link_libraries(${target} PRIVATE vesk_compile_options)
  target_precompile_headers(${target} PRIVATE ${VESK_PCH_HEADERS})
endfunction()
