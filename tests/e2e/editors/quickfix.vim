" Reads the checker's lines with Vim's own errorformat and writes one line an
" entry: whether it is valid, its line, and its file.
cgetfile out.txt
call writefile(map(getqflist(), {_, e -> e.valid . ' ' . e.lnum . ' ' . bufname(e.bufnr)}), 'vim.txt')
qall!
