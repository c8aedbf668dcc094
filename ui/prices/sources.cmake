# The viewer of the local price database.
list(APPEND ui_sources
    prices/kursdata_lines.cpp
    prices/vis_kursdata.cpp
    include/kursvang/ui/prices/kursdata_lines.h
    include/kursvang/ui/prices/vis_kursdata.h)
