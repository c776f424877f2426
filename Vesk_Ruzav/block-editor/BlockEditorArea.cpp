// The block session editor's library; its parts live in the files beside this one.
