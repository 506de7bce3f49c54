// Where the text spacing command puts texts and characters across a rectangle: the pure arithmetic
// of its horizontal modes (0 centred, 1 offset from the left, 2 left and right margins, 3 margins
// in text heights).
#pragma once

// Exploded characters: the x of the first piece and the gap between neighbours. `width` is the
// rectangle's width, `sum` the pieces' widths added, `h0` the first piece's height.
struct TvxSpread {
  double first;
  double gap;
};
TvxSpread Tvx_TxtSpcSpread(int mode, int pieces, double x0, double width, double sum, double offset1,
                           double offset2, double h0);

// One text fitted between the sides: its left and right edges and its horizontal centre. `m` is the
// text's box width, `h0` its box height. An offset counts only from 1e-8 on.
struct TvxEdges {
  double xa;
  double xb;
  double cx;
};
TvxEdges Tvx_TxtSpcEdges(int mode, double x0, double x1, double m, double offset1, double offset2, double h0);
