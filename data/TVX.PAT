; Hatch patterns of the system (metric, drawing units = mm at pattern scale 1).
; *NAME, description
; angle, x-origin, y-origin, delta-x, delta-y [, dash-1, dash-2, ...]
; delta-x runs along the line and delta-y across it; a negative dash is a gap, 0 a dot.
*ANSI31, ANSI iron, brick, stone masonry
45, 0,0, 0,3.175
*ANSI32, ANSI steel
45, 0,0, 0,9.525
45, 4.490128,0, 0,9.525
*ANSI33, ANSI bronze, brass, copper
45, 0,0, 0,6.35
45, 4.490128,0, 0,6.35, 3.175,-1.5875
*ANSI34, ANSI plastic, rubber
45, 0,0, 0,19.05
45, 4.490128,0, 0,19.05
45, 8.980256,0, 0,19.05
45, 13.470384,0, 0,19.05
*ANSI35, ANSI fire brick, refractory material
45, 0,0, 0,6.35
45, 4.490128,0, 0,6.35, 7.9375,-1.5875,0,-1.5875
*ANSI36, ANSI marble, slate, glass
45, 0,0, 5.55625,3.175, 7.9375,-1.5875,0,-1.5875
*ANSI37, ANSI lead, zinc, magnesium, sound insulation
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*ANSI38, ANSI aluminium
45, 0,0, 0,3.175
135, 0,0, 6.35,3.175, 7.9375,-4.7625
*LINE, Parallel horizontal lines
0, 0,0, 0,3.175
*NET, Horizontal and vertical grid
0, 0,0, 0,3.175
90, 0,0, 0,3.175
*ANGLE, Angle steel
0, 0,0, 0,6.985, 5.08,-1.905
90, 0,0, 0,6.985, 5.08,-1.905
*DOTS, A series of dots
0, 0,0, 0.79375,1.5875, 0,-1.5875
*SQUARE, Small aligned squares
0, 0,0, 0,3.175, 3.175,-3.175
90, 0,0, 0,3.175, 3.175,-3.175
*STEEL, Steel material
45, 0,0, 0,3.175
45, 0,1.5875, 0,3.175
*BRICK, Brick or masonry-type surface
0, 0,0, 0,6.35
90, 0,0, 0,12.7, 6.35,-6.35
90, 6.35,0, 0,12.7, -6.35,6.35
*CROSS, A series of crosses
0, 0,0, 6.35,6.35, 3.175,-9.525
90, 1.5875,-1.5875, 6.35,6.35, 3.175,-9.525
*EARTH, Earth or ground (subterranean)
0, 0,0, 6.35,6.35, 6.35,-6.35
0, 0,2.38125, 6.35,6.35, 6.35,-6.35
0, 0,4.7625, 6.35,6.35, 6.35,-6.35
90, 0.79375,5.55625, 6.35,6.35, 6.35,-6.35
90, 3.175,5.55625, 6.35,6.35, 6.35,-6.35
90, 5.55625,5.55625, 6.35,6.35, 6.35,-6.35
*ISO02W100, ISO dashed line
0, 0,0, 0,5, 12,-3
*ISO03W100, ISO dashed space line
0, 0,0, 0,5, 12,-18
*ISO04W100, ISO long-dashed dotted line
0, 0,0, 0,5, 24,-3,0.5,-3
*ISO05W100, ISO long-dashed double-dotted line
0, 0,0, 0,5, 24,-3,0.5,-3,0.5,-3
*ISO06W100, ISO long-dashed triplicate-dotted line
0, 0,0, 0,5, 24,-3,0.5,-3,0.5,-6.5
0, 0,0, 0,5, -34,0.5,-3
*ISO07W100, ISO dotted line
0, 0,0, 0,5, 0.5,-3
*ISO08W100, ISO long-dashed short-dashed line
0, 0,0, 0,5, 24,-3,6,-3
*ISO09W100, ISO long-dashed double-short-dashed line
0, 0,0, 0,5, 24,-3,6,-3,6,-3
*ISO10W100, ISO dashed dotted line
0, 0,0, 0,5, 12,-3,0.5,-3
*ISO11W100, ISO double-dashed dotted line
0, 0,0, 0,5, 12,-3,12,-3,0.5,-3
*ISO12W100, ISO dashed double-dotted line
0, 0,0, 0,5, 12,-3,0.5,-3,0.5,-3
*ISO13W100, ISO double-dashed double-dotted line
0, 0,0, 0,5, 12,-3,12,-3,0.5,-6.5
0, 0,0, 0,5, -33.5,0.5,-3
*ISO14W100, ISO dashed triplicate-dotted line
0, 0,0, 0,5, 12,-3,0.5,-3,0.5,-6.5
0, 0,0, 0,5, -22,0.5,-3
*ISO15W100, ISO double-dashed triplicate-dotted line
0, 0,0, 0,5, 12,-3,12,-3,0.5,-10
0, 0,0, 0,5, -33.5,0.5,-3,0.5,-3
