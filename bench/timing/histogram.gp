# Histograms of recorded - true reaction time for the two designs.
# gnuplot -e "dir='<output folder>'" histogram.gp
set terminal pngcairo size 900,700 font "DejaVu Sans,10"
set output dir.'/timing-histogram.png'
set multiplot layout 2,1 title "Recorded - true reaction time"
set style fill solid 0.8 noborder
set ylabel "trials"
set grid ytics

bin(x, w) = w * floor(x / w + 0.5)
# A trial outside the plotted range is counted in the outermost bin, so that none is hidden.
within(x, edge) = x > edge ? edge : (x < -edge ? -edge : x)

set title "This program (bins of 0.1 ms; beyond ±2.4 ms counted at the edge)"
set xlabel "error, ms"
set xrange [-2.5:2.5]
set boxwidth 0.1
plot dir.'/errors-real.dat' using (bin(within($1, 2.4), 0.1)):(1.0) smooth frequency with boxes lc rgb "#2060a0" notitle

set title "Old design: 15.6 ms tick, spinning waits (bins of 1 ms; beyond ±19 ms at the edge)"
set xrange [-20:20]
set boxwidth 1.0
plot dir.'/errors-old.dat' using (bin(within($1, 19), 1.0)):(1.0) smooth frequency with boxes lc rgb "#c04020" notitle
unset multiplot
