#!/usr/bin/env python3
"""Writes a preference store in which home's two prompt panels never come up.

Their thresholds are set out of reach, so a soak that goes back to home again and again finds the
activity tiles free.  usage: quiet_prefs.py FILE
"""
import sqlite3
import sys

db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value) WITHOUT ROWID;
PRAGMA user_version = 1;
INSERT INTO prefs VALUES ('Total Review Counter', 'int', 2000000000);
INSERT INTO prefs VALUES ('Total Permainan Terbaru Counter', 'int', 2000000000);
""")
db.commit()
