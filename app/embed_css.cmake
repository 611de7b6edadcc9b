# Turns the style sheet into a header, so the program carries it inside.
file(READ "${INPUT}" css)
file(WRITE "${OUTPUT}" "// Generated from compact_controls.css.\nstatic const char CompactControlsCss[] = R\"css(${css})css\";\n")
