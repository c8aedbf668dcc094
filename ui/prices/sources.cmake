# The viewer of the local price database.
list(APPEND ui_sources
    prices/kursdata_lines.cpp
    prices/vis_kursdata.cpp
    prices/include/kursvang/ui/prices/kursdata_lines.h
    prices/include/kursvang/ui/prices/vis_kursdata.h)
