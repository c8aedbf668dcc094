# The diagnostics of the calculation library and of the open customer (test mode).
list(APPEND ui_sources
    diagnostics/dll_test.cpp
    diagnostics/dll_forms.cpp
    diagnostics/diag_views.cpp
    diagnostics/include/kursvang/ui/diagnostics/diag_views.h
    diagnostics/include/kursvang/ui/diagnostics/dll_test.h
    diagnostics/include/kursvang/ui/diagnostics/dll_forms.h)
