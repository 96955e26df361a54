# The Debian package:  cpack -G DEB  in a build folder, or scripts/package,
# which configures a Release build for it and checks the result.
#
# The package holds what the install rules of src/, translations/ and data/
# install, under /usr: the executable, its translations, the desktop entry, the
# icons, the AppStream metadata, the manual page and the documentation folder
# with the copyright file.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME maruclock)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# maruclock_<version>_<architecture>.deb, the architecture from dpkg.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# No debugging symbols in the package: lintian flags unstripped binaries.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folder permissions and the sections strip leaves, fixed in the staging folder.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStaging.cmake)

# A placeholder address: the .invalid domain is reserved for names that must
# never resolve, and lintian accepts it (it rejects localhost).
set(CPACK_PACKAGE_CONTACT "maruclock developers <maruclock@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analog desktop clock with countdown timers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"maruclock is a small analog clock without a title bar that sits on the
desktop like a gadget: round with a coloured edge ring, or rectangular with
a small caption bar. Its right-click menu holds the settings (colours of the
ring, face, numbers and each hand; font), always on top, up to three preset
countdowns, stop and exit. A countdown that runs out shows an alarm dialog
with your text, and an optional hourly chime beeps the hour.

The user interface is in Japanese or English, after the desktop's language.")

# The libraries the executable links come from dpkg-shlibdeps. On top of them,
# what it loads or uses at run time and dpkg-shlibdeps cannot see:
#  - qt6-qpa-plugins: Qt's xcb platform plugin, without which no window opens
#    (libqt6gui6 only recommends it);
#  - sound-theme-freedesktop: the bell sound of the countdown alarm and chime;
#  - a font covering Japanese, for the menu, the dialogs and the alarm text;
#  - qt6-translations-l10n: Qt's own texts in Japanese (the colour and font
#    pickers), so that a Japanese screen is all Japanese.
# libcanberra0 plays that sound (opened at the first beep, so dpkg-shlibdeps does
# not see it; without it the clock rings the X bell), and libcanberra-pulse
# through PulseAudio (or PipeWire's PulseAudio server); without it libcanberra
# falls back to ALSA.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, sound-theme-freedesktop, fonts-ipafont-gothic | fonts-noto-cjk | fonts-japanese-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra0, libcanberra-pulse")

include(CPack)
