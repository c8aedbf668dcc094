# The tree panels of the main window: the share purchases and sales table.
list(APPEND ui_sources
    panels/aktie_lines.cpp
    include/kursvang/ui/panels/aktie_lines.h
)
