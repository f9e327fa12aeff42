#!/usr/bin/python3
# Stands for a screen reader in the benchmark: it listens to the desktop's accessibility events,
# which is what makes the programs' accessibility bridge offer every key to the registry first.
import pyatspi


def ignore(event):
    pass


pyatspi.Registry.registerEventListener(ignore, "object:state-changed:focused")
pyatspi.Registry.start()
