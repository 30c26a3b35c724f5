# Sourced by the packaging tests: the files an installation holds, relative to the prefix, one per line, sorted.
# expected_files gui|nogui
expected_files() {
  {
    printf '%s\n' bin/zarvo-cli bin/zarvo-kbsim lib/udev/rules.d/70-zarvo-keyboard.rules \
      share/doc/zarvo/copyright share/doc/zarvo/changelog.gz \
      share/man/man1/zarvo-cli.1.gz share/man/man1/zarvo-kbsim.1.gz
    for model in MV110 MV130 MV150 TQ210 TQ230 TQ480; do
      echo "share/zarvo/templates/$model.txt"
    done
    if [ "$1" = gui ]; then
      printf '%s\n' bin/Zarvo share/applications/zarvo.desktop share/icons/hicolor/scalable/apps/zarvo.svg \
        share/icons/hicolor/48x48/apps/zarvo.png share/icons/hicolor/256x256/apps/zarvo.png \
        share/man/man1/Zarvo.1.gz share/metainfo/invalid.zarvo.Zarvo.metainfo.xml
    fi
  } | LC_ALL=C sort
}

# The build's USB ids as udev writes them: four lower-case hex digits.
# udev_id BUILD_DIR ZARVO_USB_VENDOR_ID|ZARVO_USB_PRODUCT_ID
udev_id() {
  local value
  value=$(sed -n "s/^$2:STRING=//p" "$1/CMakeCache.txt")
  printf '%04x' "$((value))"
}
