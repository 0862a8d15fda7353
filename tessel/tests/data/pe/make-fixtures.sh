#!/bin/sh
# Makes the PE fixtures of the file-information tests. Run once by hand, from anywhere;
# the outputs are kept beside this script. Needs binutils-mingw-w64-x86-64 (windres, as,
# ld), which the build itself does not, and the host's cpp for windres. The MinGW ld has
# no 32-bit scripts of its own, so the 32-bit link takes the host binutils' one.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

prefix=x86_64-w64-mingw32-

# Two translations, German (0x0407, code page 1252) first: only its texts may be read.
cat > versioned.rc <<'RC'
1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 5,6,7,8
FILEOS 0x40004
FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904b0"
    BEGIN
      VALUE "CompanyName", "Wrong Company"
      VALUE "ProductName", "Wrong Product"
    END
    BLOCK "040704e4"
    BEGIN
      VALUE "CompanyName", "Fixture Company"
      VALUE "LegalCopyright", "Copyright 2010 Fixture Company"
      VALUE "LegalTrademarks", "Fixture (TM)"
      VALUE "OriginalFilename", "versioned.exe"
      VALUE "ProductName", "Fixture Product"
      VALUE "ProductVersion", "5.6.7.8"
      VALUE "FileDescription", "Fixture for version texts"
      VALUE "InternalName", "versioned"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0407, 0x04e4, 0x0409, 0x04b0
  END
END
RC

# Only the fixed part: a version and no texts.
cat > fixedonly.rc <<'RC'
1 VERSIONINFO
FILEVERSION 10,20,30,40
BEGIN
END
RC

printf '.globl start\nstart:\n  ret\n' > start.s

# 64-bit executable.
"${prefix}as" -o start64.o start.s
"${prefix}windres" --preprocessor=cpp -F pe-x86-64 -o versioned64.o versioned.rc
"${prefix}ld" -m i386pep --no-insert-timestamp --entry=start -o versioned.exe start64.o versioned64.o
"${prefix}windres" --preprocessor=cpp -F pe-x86-64 -o fixedonly64.o fixedonly.rc
"${prefix}ld" -m i386pep --no-insert-timestamp --entry=start -o fixedonly.exe start64.o fixedonly64.o

# 32-bit library, for the other optional-header layout.
"${prefix}as" --32 -o start32.o start.s
"${prefix}windres" --preprocessor=cpp -F pe-i386 -o versioned32.o versioned.rc
"${prefix}ld" -m i386pe --no-insert-timestamp --dll -T /usr/lib/x86_64-linux-gnu/ldscripts/i386pe.xe --entry=start \
    -o versioned32.dll start32.o versioned32.o

cp versioned.exe fixedonly.exe versioned32.dll "$here/"
chmod 644 "$here/versioned.exe" "$here/fixedonly.exe" "$here/versioned32.dll"
