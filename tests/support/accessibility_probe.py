#!/usr/bin/python3
# What a screen reader finds of the program through AT-SPI, on the display
# and session bus of its environment; each finding is a line on standard
# output for tst_real_accessibility to judge:
#   menu NAME enabled|disabled   each shown item of the panel menu, once it
#                                is open, found among the window's children
#   added ROLE                   the window said a child of that role joined it
#   focus NAME                   each object that got the focus after a slot
#                                was chosen in that menu (repeats left out)
#   press-returned               the portrait's "Press" returned within a second
#   dialog                       then a dialog window was shown
# Keys and clicks are sent with xdotool, as a user would.
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def say(line):
    print(line, flush=True)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(condition, seconds=15):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = condition()
        if found:
            return found
        pump(0.05)
    return None


def children(accessible):
    # As a screen reader does: from the client library's copy of the tree,
    # which the program's announcements keep up to date.
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def program():
    for application in children(Atspi.get_desktop(0)):
        if application and application.get_name() == "Vantrel":
            return application
    return None


def find(accessible, role, name, depth=0):
    if accessible is None or depth > 8:
        return None
    if accessible.get_role_name() == role and accessible.get_name() == name:
        return accessible
    for child in children(accessible):
        found = find(child, role, name, depth + 1)
        if found:
            return found
    return None


def has(accessible, state):
    return accessible.get_state_set().contains(state)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


application = wait_for(program)
if not application:
    sys.exit("the program is not on the accessibility bus")
window = wait_for(lambda: next((c for c in children(application) if c.get_role_name() == "frame"), None))
if not window:
    sys.exit("the program shows no window on the accessibility bus")
portrait = find(window, "push button", "Портрет")
if not portrait:
    sys.exit("no portrait button")
box = portrait.get_extents(Atspi.CoordType.SCREEN)

focused = []


def on_focus(event):
    if event.detail1 == 1 and (not focused or focused[-1] != event.source.get_name()):
        focused.append(event.source.get_name())


listener = Atspi.EventListener.new(on_focus)
listener.register("object:state-changed:focused")


def on_children_changed(event):
    if event.type.endswith(":add") and event.source.get_role_name() == "frame":
        say("added %s" % event.any_data.get_role_name())


children_listener = Atspi.EventListener.new(on_children_changed)
children_listener.register("object:children-changed")

# A right click on the portrait opens the panel's menu; the pointer comes
# from off the window, so that no tooltip is in the way.
xdotool("mousemove", "0", "0", "sleep", "0.2", "mousemove", str(box.x + box.width // 2),
        str(box.y + box.height // 2), "click", "3")
menu = wait_for(lambda: next((c for c in children(window) if c.get_role_name() == "popup menu"), None))
if not menu:
    sys.exit("no popup menu among the window's children")
items = wait_for(lambda: [i for i in children(menu) if has(i, Atspi.StateType.VISIBLE)])
for item in items:
    if item.get_role_name() == "menu item":
        say("menu %s %s" % (item.get_name(), "enabled" if has(item, Atspi.StateType.ENABLED) else "disabled"))

# "Выбрать предмет", then "Слот 3": the picker takes the keyboard.
choose = next(i for i in items if i.get_name() == "Выбрать предмет")
choose.do_action(0)
submenu = wait_for(lambda: next((c for c in children(choose) if has(c, Atspi.StateType.VISIBLE)), None))
if not submenu:
    sys.exit("the submenu did not open")
slot = wait_for(lambda: next((i for i in children(submenu) if i.get_name() == "Слот 3"), None))
pump(0.3)
focused.clear()
slot.do_action(0)
pump(1)
for key in ("Right", "Down"):
    xdotool("key", key)
    pump(0.5)
pump(0.5)
for name in focused:
    say("focus %s" % name)
xdotool("key", "Escape")
pump(0.3)

started = time.monotonic()
portrait.do_action(0)
if time.monotonic() - started < 1:
    say("press-returned")
if wait_for(lambda: any(c.get_role_name() == "dialog" for c in children(application))):
    say("dialog")
