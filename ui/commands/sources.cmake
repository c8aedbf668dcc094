# The registry through which the main window's commands reach the dialogs
# and calculations built in other rooms.
list(APPEND ui_sources
    commands/main_command_seams.cpp
    commands/include/kursvang/ui/commands/main_command_seams.h
)
