# The panels docked in the main window and embedded by dialogs. The rules of
# each panel are plain C++ beside the Qt layer that shows them.
list(APPEND ui_sources
    panels/kurs_opslag.cpp
    panels/aarlig_opl_kerne.cpp
    panels/aktie_deling.cpp
)
list(APPEND ui_sources
    panels/tab_eao.cpp
    panels/aarlig_opl_dock.cpp
    include/kursvang/ui/panels/tab_eao.h
)
