# The tree panels of the main window: the share purchases and sales table.
list(APPEND ui_sources
    panels/aktie_lines.cpp
    include/kursvang/ui/panels/aktie_lines.h
)
list(APPEND ui_sources
    panels/tab_papir_ks.cpp
    panels/tab_ak_ks.cpp
    include/kursvang/ui/panels/tab_papir_ks.h
    include/kursvang/ui/panels/tab_ak_ks.h
)
