# Sourced by the packaging tests: the files an installation holds, relative to the prefix, one per line, sorted.
# package_files zarvo-cli|zarvo: the files of one Debian package (the command line's, the editor's).
package_files() {
  {
    case $1 in
      zarvo-cli)
        printf '%s\n' bin/zarvo-cli bin/zarvo-kbsim lib/udev/rules.d/70-zarvo-keyboard.rules lib/zarvo/zarvo-legends \
          share/man/man1/zarvo-cli.1.gz share/man/man1/zarvo-kbsim.1.gz
        for model in MV110 MV130 MV150 TQ210 TQ230 TQ480; do
          echo "share/zarvo/templates/$model.txt"
        done
        ;;
      zarvo)
        printf '%s\n' bin/Zarvo share/applications/zarvo.desktop share/icons/hicolor/scalable/apps/zarvo.svg \
          share/icons/hicolor/48x48/apps/zarvo.png share/icons/hicolor/256x256/apps/zarvo.png \
          share/man/man1/Zarvo.1.gz share/metainfo/invalid.zarvo.Zarvo.metainfo.xml
        ;;
      *) echo "package_files: no package $1" >&2; return 1 ;;
    esac
    printf '%s\n' "share/doc/$1/copyright" "share/doc/$1/changelog.gz"
  } | LC_ALL=C sort
}

# The packages a build makes: zarvo-cli always, zarvo with the editor.
# packages gui|nogui
packages() {
  echo zarvo-cli
  if [ "$1" = gui ]; then echo zarvo; fi
}

# expected_files gui|nogui: the whole installation, every package's files together.
expected_files() {
  local package
  for package in $(packages "$1"); do package_files "$package"; done | LC_ALL=C sort
}

# The build's USB ids as udev writes them: four lower-case hex digits.
# udev_id BUILD_DIR ZARVO_USB_VENDOR_ID|ZARVO_USB_PRODUCT_ID
udev_id() {
  local value
  value=$(sed -n "s/^$2:STRING=//p" "$1/CMakeCache.txt")
  printf '%04x' "$((value))"
}
