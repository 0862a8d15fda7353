#!/usr/bin/env python3
"""Parses a multipart/form-data body with Python's email package.

  multipart.py CONTENT_TYPE BODY_FILE

Prints one JSON object a line per part: its field name, file name, type and content.
"""
import email.parser
import email.policy
import json
import sys

content_type, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    body = f.read()
message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
    b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
if not message.is_multipart():
    sys.exit("not multipart")
for part in message.iter_parts():
    print(json.dumps({
        "name": part.get_param("name", header="content-disposition"),
        "filename": part.get_param("filename", header="content-disposition"),
        "type": part.get_content_type() if part.get("Content-Type") else None,
        "rawtype": part.get("Content-Type"),
        "content": part.get_payload(decode=True).decode("latin-1"),
    }))
