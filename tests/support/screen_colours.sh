# Colours read from screenshots of the table, for the tests that run the real program on a display: one pixel,
# the mean of an area, and whether a colour is the ticket's or the fur's. Sourced; needs ImageMagick.

# The colour of a pixel of a picture, as RRGGBB.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR == 2 { sub("#", "", $3); print substr($3, 1, 6) }'
}

# The mean colour of an area (WIDTHxHEIGHT+X+Y) of a picture, as RRGGBB.
mean() {
  convert "$1" -crop "$2" +repage -resize 1x1\! -depth 8 txt:- | awk 'NR == 2 { sub("#", "", $3); print substr($3, 1, 6) }'
}

# Whether RRGGBB $1 is the warm light colour of the ticket, or of the panel or a result window over it.
is_paper() {
  local r=$((16#${1:0:2})) g=$((16#${1:2:2})) b=$((16#${1:4:2}))
  ((r > 150 && g > 110 && r >= b))
}

# Whether RRGGBB $1 is the fur's dark orange and brown, and not the root window's own colour where a test set
# one in root_colour.
is_fur() {
  local r=$((16#${1:0:2})) g=$((16#${1:2:2})) b=$((16#${1:4:2}))
  [ "$1" != "${root_colour:-}" ] && ((r > b + 10 && r >= g && r < 250))
}
