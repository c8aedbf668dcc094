# The dialogs that edit one business object and their common parts: the
# close check, the field tracker, the dialog base and the message dialog
# with its do-not-show-again box.
list(APPEND ui_sources
    dialogs/close_check.cpp
    dialogs/field_tracker.cpp
    dialogs/dialog_runner.cpp
    dialogs/frr_dlg.cpp
    include/kursvang/ui/dialogs/close_check.h
    include/kursvang/ui/dialogs/field_tracker.h
    include/kursvang/ui/dialogs/dialog_runner.h
    include/kursvang/ui/dialogs/frr_dlg.h
)
list(APPEND ui_sources
    dialogs/msg_dlg_layout.cpp
    dialogs/msg_dlg.cpp
    include/kursvang/ui/dialogs/msg_dlg_layout.h
    include/kursvang/ui/dialogs/msg_dlg.h
)
list(APPEND ui_sources
    dialogs/aktie_bev_model.cpp
    dialogs/ks_aktie.cpp
    include/kursvang/ui/dialogs/aktie_bev_model.h
    include/kursvang/ui/dialogs/ks_aktie.h
)
list(APPEND ui_sources
    dialogs/papir_stam_rules.cpp
    include/kursvang/ui/dialogs/papir_stam_rules.h
)
list(APPEND ui_sources
    dialogs/aktie_stam.cpp
    include/kursvang/ui/dialogs/aktie_stam.h
)
list(APPEND ui_sources
    dialogs/ak_dialogs.cpp
    include/kursvang/ui/dialogs/ak_dialogs.h
)
list(APPEND ui_sources
    dialogs/tab_modi_lager.cpp
    include/kursvang/ui/dialogs/tab_modi_lager.h
)
list(APPEND ui_sources
    dialogs/tab_status_skift.cpp
    include/kursvang/ui/dialogs/tab_status_skift.h
)
# The subgroup choice of the report dialog.
list(APPEND ui_sources
    dialogs/ugrp_vlg.cpp
    include/kursvang/ui/dialogs/ugrp_vlg.h
)
# The gains result, the entry-value explanation and the gain simulation, and
# their registration under the main window's dialog names.
list(APPEND ui_sources
    dialogs/result_dlg.cpp
    dialogs/ind_vrdi.cpp
    dialogs/simula_regler.cpp
    dialogs/simula.cpp
    dialogs/result_registration.cpp
    include/kursvang/ui/dialogs/result_dlg.h
    include/kursvang/ui/dialogs/ind_vrdi.h
    include/kursvang/ui/dialogs/simula_regler.h
    include/kursvang/ui/dialogs/simula.h
    include/kursvang/ui/dialogs/result_registration.h
)
# The dividend split of 2000 and 2001, the share exchange and the share-split
# and partial-split dialogs with their rules.
list(APPEND ui_sources
    dialogs/udbytte_dlg.cpp
    dialogs/aktie_ombytning.cpp
    dialogs/akt_omb.cpp
    dialogs/sim_afs.cpp
    dialogs/aktie_split_dlg.cpp
    include/kursvang/ui/dialogs/udbytte_dlg.h
    include/kursvang/ui/dialogs/aktie_ombytning.h
    include/kursvang/ui/dialogs/akt_omb.h
    include/kursvang/ui/dialogs/sim_afs.h
    include/kursvang/ui/dialogs/aktie_split_dlg.h
)
# The bond master-data dialog with its rules, and the fields it shares with
# the share master-data dialog.
list(APPEND ui_sources
    dialogs/obligat_stam_rules.cpp
    dialogs/papir_stam_fields.cpp
    dialogs/obligat_stam.cpp
    include/kursvang/ui/dialogs/obligat_stam_rules.h
    include/kursvang/ui/dialogs/papir_stam_fields.h
    include/kursvang/ui/dialogs/obligat_stam.h
)
list(APPEND ui_sources
    dialogs/papir_stam.cpp
    include/kursvang/ui/dialogs/papir_stam.h
)
