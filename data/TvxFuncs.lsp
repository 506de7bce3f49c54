;;; TvxFuncs.lsp: the product's LISP file, loaded into every drawing after the GUI module has
;;; defined its functions there. The GUI relies on nothing in it; product routines go here.
(princ)
