; Included from board.ctl; the sections of the board are added here as they grow.
