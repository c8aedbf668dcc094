# The tree panels of the main window and what they are built from: the
# post-number lists and their linked boxes, the customer panel.
list(APPEND ui_sources
    panels/post_by_kom_lists.cpp
    panels/post_by_kom_link.cpp
    include/kursvang/ui/panels/post_by_kom_lists.h
    include/kursvang/ui/panels/post_by_kom_link.h
)
list(APPEND ui_sources
    panels/panel_host.cpp
    include/kursvang/ui/panels/panel_host.h
    panels/kunde_panel_model.cpp
    panels/kunde_panel.cpp
    include/kursvang/ui/panels/kunde_panel_model.h
    include/kursvang/ui/panels/kunde_panel.h
)
# The rules of the valuation and subgroup dialogs.
list(APPEND ui_sources
    dialogs/vaerdiansaettelse_model.cpp
    dialogs/vaerdiansaettelse_dlg.cpp
    include/kursvang/ui/dialogs/vaerdiansaettelse_model.h
    include/kursvang/ui/dialogs/vaerdiansaettelse_dlg.h
)
# The rules of the bond movement dialog.
list(APPEND ui_sources
    dialogs/ks_obl_model.cpp
    include/kursvang/ui/dialogs/ks_obl_model.h
)
list(APPEND ui_sources
    dialogs/ks_obl_dlg.cpp
    dialogs/ob_yd_obl_dlg.cpp
    include/kursvang/ui/dialogs/ks_obl_dlg.h
    include/kursvang/ui/dialogs/ob_yd_obl_dlg.h
)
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
# The yearly-information panel: its rules without a window, the Qt panel and
# the main window's factory.
list(APPEND ui_sources
    panels/kurs_opslag.cpp
    panels/aarlig_opl_kerne.cpp
    panels/aktie_deling.cpp
    panels/aktie_tekst_linjer.cpp
    panels/indgangsvaerdier.cpp
)
list(APPEND ui_sources
    panels/tab_eao.cpp
    panels/aarlig_opl_dock.cpp
    include/kursvang/ui/panels/tab_eao.h
)
# The results panel: the gains tables' texts without a window, and the panel.
list(APPEND ui_sources
    panels/resultat_tabel.cpp
    panels/tab_res.cpp
    include/kursvang/ui/panels/resultat_tabel.h
    include/kursvang/ui/panels/tab_res.h
)
# The bond purchases and sales table.
list(APPEND ui_sources
    panels/obl_lines.cpp
    panels/tab_ob_ks.cpp
    include/kursvang/ui/panels/obl_lines.h
    include/kursvang/ui/panels/tab_ob_ks.h
)
