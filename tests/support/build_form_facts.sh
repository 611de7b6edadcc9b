#!/bin/sh
# Builds tests/support/form_facts from the source tree, for the installed
# package's tests, which have no build tree: with g++ and wxWidgets' base
# library (libwxgtk3.2-dev). Run from the tree's top. Usage:
# build_form_facts.sh OUTPUT
set -eu
# shellcheck disable=SC2046
g++ -std=c++17 -O1 -I. -Itests tests/support/form_facts.cpp form/form_inputs.cpp form/catalogues.cpp \
  $(wx-config --cxxflags --libs base) -o "$1"
