;; Reads the checker's lines in Emacs's compilation mode and writes one line
;; for each: "1 LINE TYPE FILE" where it found a message (TYPE 2 error,
;; 1 warning, 0 info), else "0".
(require 'compile)
(let ((found '()))
  (with-temp-buffer
    (let ((coding-system-for-read 'utf-8-unix))
      (insert-file-contents "out.txt"))
    (compilation-mode)
    (compilation--ensure-parse (point-max))
    (goto-char (point-min))
    (while (not (eobp))
      (let* ((at (text-property-not-all (point) (line-end-position) 'compilation-message nil))
             (message (and at (get-text-property at 'compilation-message)))
             (loc (and message (compilation--message->loc message))))
        (push (if loc
                  (format "1 %s %s %s" (compilation--loc->line loc)
                          (compilation--message->type message)
                          (caar (compilation--loc->file-struct loc)))
                "0")
              found))
      (forward-line 1)))
  (let ((coding-system-for-write 'utf-8-unix))
    (with-temp-file "emacs.txt"
      (dolist (line (nreverse found))
        (insert line "\n")))))
