#!/bin/sh
# Writes the ZIP fixtures with the zip tool and Python's zipfile, independent of our code.
set -e
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/d"
printf 'alpha\n' > "$work/a.txt"
printf 'bravo bravo bravo bravo\n' > "$work/d/b.txt"
rm -f basic.zip
(cd "$work" && TZ=UTC touch -d '2023-06-15 08:00:00' a.txt d/b.txt d && zip -q -X -9 -r "$OLDPWD/basic.zip" a.txt d)
python3 - <<'PY'
import zipfile

def entry(name, date=(2024, 3, 1, 10, 45, 30), method=zipfile.ZIP_STORED):
    info = zipfile.ZipInfo(name, date_time=date)
    info.compress_type = method
    return info

with zipfile.ZipFile('dates.zip', 'w') as z:
    z.writestr(entry('stamp.txt'), b'time')

with zipfile.ZipFile('stored.zip', 'w') as z:
    z.writestr(entry('digits.txt'), b'0123456789' * 10)
    z.writestr(entry('empty.txt'), b'')

with zipfile.ZipFile('longname.zip', 'w') as z:
    z.writestr(entry('n' * 1996 + '.txt'), b'long')
    z.writestr(entry('caf\u00e9/cr\u00e8me.txt', method=zipfile.ZIP_DEFLATED), b'utf-8 name')

# One stored entry whose data no longer matches its CRC.
with zipfile.ZipFile('badcrc.zip', 'w') as z:
    z.writestr(entry('bad.txt'), b'good data here')
data = bytearray(open('badcrc.zip', 'rb').read())
at = data.find(b'good data here')
data[at] = ord('G')
open('badcrc.zip', 'wb').write(data)
PY
printf 'This is a plain text file, not an archive.\n' > notzip.txt
