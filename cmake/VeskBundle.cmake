# The application bundle, laid out by the build as a real folder:
#
#   Vesk Redav.app/Contents/
#     Info.plist
#     MacOS/                      the application and the root daemon
#     Resources/
#       com.quorle.veskruzav.mac.desktop   the desktop entry that handles the URL scheme
#     PlugIns/VeskRuzavPrayerWidget.appex/Contents/{Info.plist,MacOS/}
#     Library/LoginItems/VeskRuzavHelper.app/Contents/{Info.plist,MacOS/}
#     Library/LaunchAgents/com.quorle.veskruzav.mac.agent.plist
#     Library/LaunchDaemons/com.quorle.veskruzav.mac.ruzav.plist

set(VESK_BUNDLE_NAME "Vesk Redav.app")
set(VESK_BUNDLE_DIR "${CMAKE_BINARY_DIR}/${VESK_BUNDLE_NAME}")
set(VESK_BUNDLE_CONTENTS "${VESK_BUNDLE_DIR}/Contents")
# The application's own URL scheme (sign-in callbacks): declared in Info.plist and by the desktop entry.
set(VESK_URL_SCHEME "com.quorle.veskruzav")

# Puts a program's executable at <bundle>/<subdir>.
function(vesk_place_in_bundle target subdir)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VESK_BUNDLE_DIR}/${subdir}")
endfunction()
