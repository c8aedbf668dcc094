# The dialogs that edit one business object, on the frame of ../forms.
list(APPEND ui_sources
    dialogs/aktie_bev_model.cpp
    dialogs/bevaegelse_redigering.cpp
    dialogs/ks_aktie.cpp
    dialogs/include/kursvang/ui/dialogs/aktie_bev_model.h
    dialogs/include/kursvang/ui/dialogs/bevaegelse_redigering.h
    dialogs/include/kursvang/ui/dialogs/ks_aktie.h
)
list(APPEND ui_sources
    dialogs/papir_stam_rules.cpp
    dialogs/include/kursvang/ui/dialogs/papir_stam_rules.h
)
list(APPEND ui_sources
    dialogs/aktie_stam.cpp
    dialogs/include/kursvang/ui/dialogs/aktie_stam.h
)
list(APPEND ui_sources
    dialogs/ak_dialogs.cpp
    dialogs/salgsoplysning_redigering.cpp
    dialogs/include/kursvang/ui/dialogs/ak_dialogs.h
    dialogs/include/kursvang/ui/dialogs/salgsoplysning_redigering.h
)
list(APPEND ui_sources
    dialogs/tab_modi_lager.cpp
    dialogs/include/kursvang/ui/dialogs/tab_modi_lager.h
)
list(APPEND ui_sources
    dialogs/tab_status_skift.cpp
    dialogs/include/kursvang/ui/dialogs/tab_status_skift.h
)
# The subgroup choice of the report dialog.
list(APPEND ui_sources
    dialogs/ugrp_vlg.cpp
    dialogs/include/kursvang/ui/dialogs/ugrp_vlg.h
)
# The gains result, the entry-value explanation and the gain simulation, and
# their registration under the main window's dialog names.
list(APPEND ui_sources
    dialogs/result_dlg.cpp
    dialogs/ind_vrdi.cpp
    dialogs/simula_regler.cpp
    dialogs/simula.cpp
    dialogs/result_registration.cpp
    dialogs/include/kursvang/ui/dialogs/result_dlg.h
    dialogs/include/kursvang/ui/dialogs/ind_vrdi.h
    dialogs/include/kursvang/ui/dialogs/simula_regler.h
    dialogs/include/kursvang/ui/dialogs/simula.h
    dialogs/include/kursvang/ui/dialogs/result_registration.h
)
# The share exchange and the share-split
# and partial-split dialogs with their rules.
list(APPEND ui_sources
    dialogs/aktie_ombytning.cpp
    dialogs/akt_omb.cpp
    dialogs/sim_afs.cpp
    dialogs/aktie_split_dlg.cpp
    dialogs/del_salg_redigering.cpp
    dialogs/include/kursvang/ui/dialogs/aktie_ombytning.h
    dialogs/include/kursvang/ui/dialogs/akt_omb.h
    dialogs/include/kursvang/ui/dialogs/sim_afs.h
    dialogs/include/kursvang/ui/dialogs/aktie_split_dlg.h
    dialogs/include/kursvang/ui/dialogs/del_salg_redigering.h
)
# The bond master-data dialog with its rules, and the fields it shares with
# the share master-data dialog.
list(APPEND ui_sources
    dialogs/obligat_stam_rules.cpp
    dialogs/papir_stam_fields.cpp
    dialogs/obligat_stam.cpp
    dialogs/include/kursvang/ui/dialogs/obligat_stam_rules.h
    dialogs/include/kursvang/ui/dialogs/papir_stam_fields.h
    dialogs/include/kursvang/ui/dialogs/obligat_stam.h
)
list(APPEND ui_sources
    dialogs/papir_stam.cpp
    dialogs/include/kursvang/ui/dialogs/papir_stam.h
)
# The rules of the valuation and subgroup dialogs.
list(APPEND ui_sources
    dialogs/vaerdiansaettelse_model.cpp
    dialogs/vaerdiansaettelse_dlg.cpp
    dialogs/include/kursvang/ui/dialogs/vaerdiansaettelse_model.h
    dialogs/include/kursvang/ui/dialogs/vaerdiansaettelse_dlg.h
)
# The rules of the bond movement dialog.
list(APPEND ui_sources
    dialogs/ks_obl_model.cpp
    dialogs/include/kursvang/ui/dialogs/ks_obl_model.h
)
list(APPEND ui_sources
    dialogs/ks_obl_dlg.cpp
    dialogs/ob_yd_obl_dlg.cpp
    dialogs/include/kursvang/ui/dialogs/ks_obl_dlg.h
    dialogs/include/kursvang/ui/dialogs/ob_yd_obl_dlg.h
)
list(APPEND ui_libs services)
