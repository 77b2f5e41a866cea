#!/usr/bin/lua
Settings = {{"Fps", 1}}
