#!/usr/bin/env bash
# Runs a command with the kernel's address randomisation off where the
# system lets a program ask for that (setarch -R), else as it is.
# AddressSanitizer of this compiler may otherwise find the program where its
# shadow memory goes under vm.mmap_rnd_bits = 32 and spin for ever on
# "DEADLYSIGNAL".
if setarch -R true 2>/dev/null; then
  exec setarch -R "$@"
fi
exec "$@"
