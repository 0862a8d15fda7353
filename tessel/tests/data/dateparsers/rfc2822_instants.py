# Prints, one a line, the Unix time of each RFC 2822 date given as an argument, as
# Python's mail library reads it.
import email.utils
import sys

for text in sys.argv[1:]:
    print(int(email.utils.parsedate_to_datetime(text).timestamp()))
