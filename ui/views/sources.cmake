# The tables that panels and dialogs both show: the yearly information
# (its rules without a window, the entry values, the share splits, the price
# look-up and the dividend split it asks for) and the gains results.
list(APPEND ui_sources
    views/aarlig_opl_kerne.cpp
    views/aktie_deling.cpp
    views/aktie_tekst_linjer.cpp
    views/indgangsvaerdier.cpp
    views/udbytte_dlg.cpp
    views/tab_eao.cpp
    views/include/kursvang/ui/views/aarlig_opl_kerne.h
    views/include/kursvang/ui/views/aarlig_opl_rows.h
    views/include/kursvang/ui/views/aktie_deling.h
    views/include/kursvang/ui/views/aktie_tekst_linjer.h
    views/include/kursvang/ui/views/indgangsvaerdier.h
    views/include/kursvang/ui/views/udbytte_dlg.h
    views/include/kursvang/ui/views/tab_eao.h
)
list(APPEND ui_sources
    views/resultat_tabel.cpp
    views/tab_res.cpp
    views/include/kursvang/ui/views/resultat_tabel.h
    views/include/kursvang/ui/views/tab_res.h
)
list(APPEND ui_libs services)
